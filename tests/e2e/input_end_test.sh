# Waiting takes no CPU, and when the terminal goes away (its input ends; the
# hangup signal is ignored here, as under nohup) the game ends at once with
# status 0 instead of spinning.
source "$(dirname "$0")/lib.sh"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_shell tmux-256color
start_game "sh -c \"trap '' HUP; exec" "\""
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
