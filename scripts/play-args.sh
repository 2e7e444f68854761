# Sourced by scripts/play: turns the user's arguments into the game's, in SLINGBALL_GAME_ARGS.
# Until the game scene has its level flow, a start that names no scene or level plays the test
# level in the sandbox; with no display the game runs headless (and says so). The validators
# and --help get the arguments unchanged.

slingball_play_args() {
  SLINGBALL_GAME_ARGS=("$@")
  case "${1:-}" in validate-level | validate-assets) return 0 ;; esac
  local arg names_content=0 headless=0
  for arg in "$@"; do
    case "$arg" in
      -h | --help) return 0 ;;
      --level | --scene) names_content=1 ;;
      --headless) headless=1 ;;
    esac
  done
  if [ "$names_content" -eq 0 ]; then
    SLINGBALL_GAME_ARGS+=(--level ObjectTest)
  fi
  if [ "$headless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "No display found: running headless (results come from --screenshot FILE," \
      "--dump-state FILE, --events FILE, --log FILE)."
    SLINGBALL_GAME_ARGS=(--headless "${SLINGBALL_GAME_ARGS[@]}")
  fi
}
