# Waiting takes no CPU, and when the terminal goes away (its input ends; the
# hangup signal is ignored here, as under nohup) the game ends at once with
# status 0 instead of spinning.
source "$(dirname "$0")/lib.sh"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_shell tmux-256color
# The pane's death orphans the game's process group, and the kernel continues
# an orphaned group: under the sanitizers that can swallow the stop that the
# leak check's tracer waits for at exit, and both then wait for ever. The leak
# check has nothing to do with what this test is about, so it is off here.
start_game "ASAN_OPTIONS=detect_leaks=0 sh -c \"trap '' HUP; exec" "\""
expect_main_menu
pid=$(game_pid)
before=$(cpu_ticks "$pid")
sleep 1  # a measurement, not a synchronisation
after=$(cpu_ticks "$pid")
((after - before <= 5)) || fail "waiting took $((after - before)) clock ticks of CPU in a second"

tm kill-pane -t "$SESSION"
SESSION=""
wait_for "the game to end" game_ended
[[ "$(game_status)" == 0 ]] || fail "exit status $(game_status) after the input ended"
echo "input end: ok"
