# Sourced by scripts/play: turns the user's arguments into the game's, in SLINGBALL_GAME_ARGS.
# The arguments go to the game as they are (no scene or level named: the game starts as a
# player sees it); with no display the game runs headless (and says so). The validators and
# --help get the arguments unchanged.

slingball_play_args() {
  SLINGBALL_GAME_ARGS=("$@")
  case "${1:-}" in validate-level | validate-assets) return 0 ;; esac
  local arg headless=0
  for arg in "$@"; do
    case "$arg" in
      -h | --help) return 0 ;;
      --headless) headless=1 ;;
    esac
  done
  if [ "$headless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "No display found: running headless (results come from --screenshot FILE," \
      "--dump-state FILE, --events FILE, --log FILE)."
    SLINGBALL_GAME_ARGS=(--headless "${SLINGBALL_GAME_ARGS[@]}")
  fi
}
