# The Wine prefix of a test: a folder of the test's own, made ready once
# (wineboot) and kept for later runs, with Wine's own messages off and no
# Mono or Gecko install prompts (the program needs neither). Returns 1 when
# wineboot fails; its output is in FOLDER/wineboot.log.
#   source wine-prefix.sh; use_wine_prefix FOLDER || fail "wineboot failed"
use_wine_prefix() {
  export WINEPREFIX="$1/wine-prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [[ -f "$WINEPREFIX/system.reg" ]] && return 0
  wine wineboot --init >"$1/wineboot.log" 2>&1
}
