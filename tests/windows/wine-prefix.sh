# The Wine prefix of a test: a folder of the test's own, made ready once
# (wineboot) and kept for later runs, with Wine's own messages off and no
# Mono or Gecko install prompts (the program needs neither). Returns 1 when
# wineboot fails; its output is in FOLDER/wineboot.log.
# wineboot links the profile's folders (Desktop, Documents...) to the home
# folder, and the file dialogs browse from the Desktop: with a home that is
# gone, a dialog lists nothing and takes no typed path. So the prefix gets a
# home kept beside it (with-xvfb.sh removes the command's own at its end),
# and a prefix whose Desktop leads nowhere is made again.
#   source wine-prefix.sh; use_wine_prefix FOLDER || fail "wineboot failed"
use_wine_prefix() {
  export WINEPREFIX="$1/wine-prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export HOME="$1/wine-home"
  mkdir -p "$HOME"
  if [[ -f "$WINEPREFIX/system.reg" ]]; then
    [[ -e "$WINEPREFIX/drive_c/users/$(id -un)/Desktop" ]] && return 0
    rm -rf "$WINEPREFIX"
  fi
  wine wineboot --init >"$1/wineboot.log" 2>&1
}
