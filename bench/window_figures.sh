# The game's window for bench/run (sourced there once frontend/sdl is in the build): the
# command, the line that tells its first frame is on screen, and how xdotool makes a feedback
# message run: Play, "World Capitals", level 1, then a wrong answer every 0.7 s, each of which
# restarts the message. Window coordinates are the canvas's: the window is 540 x 960.
export TOVI_REPORT_FIRST_FRAME=1
mkdir -p "$work/window-data"
window=("$tovi" --data-dir "$work/window-data" play)
window_ready="first frame presented"
click() { echo "xdotool mousemove --window \$w $1 $2 click 1; sleep 0.6;"; }
window_feedback_setup="w=\$(xdotool search --sync --onlyvisible --pid \$TOVI_PROBE_PID | head -1);
  $(click 270 405) $(click 142 169) $(click 80 268) $(click 270 555)"
window_feedback_during="w=\$(xdotool search --onlyvisible --pid \$TOVI_PROBE_PID | head -1);
  while true; do xdotool type --window \$w x; xdotool key --window \$w Return; sleep 0.7; done"
