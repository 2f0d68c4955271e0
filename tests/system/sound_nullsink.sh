#!/usr/bin/env bash
# Sound really leaves the program. A PulseAudio server with a null sink stands in for the
# audio output; its monitor is recorded while "tavrin 锁定" shows the prompt before the task:
# with the PC-speaker option the prompt sounds 200 Hz, with its sound file that file's
# 440 Hz. The tone's frequency is measured from the recording. Closing the prompt through
# the window manager (Alt+F4) cancels the task.
# Usage: sound_nullsink.sh TAVRIN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tavrin=$1
# shellcheck source=SCRIPTDIR/testlib.sh
source "$here/testlib.sh"

desktop_up --mocks login1
log=$(mock_log login1)
work=$DESKTOP_ENV_DIR/sound
mkdir -p "$work/home"
socket=$work/pulse.sock
cat >"$work/default.pa" <<PA
load-module module-native-protocol-unix socket=$socket auth-anonymous=1
load-module module-null-sink sink_name=tavrin_test rate=44100 channels=1
set-default-sink tavrin_test
PA
# The server must not stop itself on a machine loaded by other tests (its CPU limiter); its
# log sits with the desktop's, which a failed test prints.
HOME=$work/home pulseaudio -n -F "$work/default.pa" --daemonize=no --exit-idle-time=-1 --no-cpu-limit \
    --use-pid-file=no --log-target=file:"$DESKTOP_ENV_DIR/pulseaudio.log" &
desktop_track $!
export PULSE_SERVER=unix:$socket
# GStreamer scans its plugins afresh, as on a machine where it never ran.
export GST_REGISTRY=$work/gst-registry.bin
audio_up() { pactl info >/dev/null 2>&1; }
check "the audio server answers" wait_until 10 audio_up

# Settings "设置": prompt before tasks, its sound, and $1 for the speaker option; wait $2.
settings() {
    export XDG_CONFIG_HOME=$work/config-$3
    mkdir -p "$XDG_CONFIG_HOME/tavrin"
    printf '[设置]\r\n复选框=1100%s000110000000000000\r\n组合框=%s000000000\r\n文本框0=%s\r\n' \
        "$1" "$2" "$work/tip.wav" | iconv -f UTF-8 -t GBK >"$XDG_CONFIG_HOME/tavrin/tavrin.ini"
}

# The recorder runs (and has written a tenth of a second) before the program starts.
record_start() {
    parec -d tavrin_test.monitor --latency-msec=20 --rate=44100 --channels=1 --format=s16le --raw \
        >"$work/$1.raw" &
    recorder=$!
    desktop_track "$recorder"
    recording() { (($(stat -c %s "$work/$1.raw") > 8820)); }
    wait_until 10 recording "$1"
}
record_stop() { kill "$recorder" && wait "$recorder" 2>/dev/null || true; }

# The recording without its silent ends, as sox's statistics.
measure() {
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/$1.raw" -n \
        silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1
}
frequency() { measure "$1" | awk '/Rough +frequency/ {print $3}'; }
seconds() { measure "$1" | awk '/Length/ {print $3}'; }
near() { awk -v v="$1" -v want="$2" -v tol="$3" 'BEGIN { d = v - want; if (d < 0) d = -d; exit !(d <= tol) }'; }

# 1. The speaker option: a 200 Hz tone of one second, then the task runs after a wait of 2 s.
settings 1 001 speaker
record_start speaker
mock_clear login1
"$tavrin" 锁定 >"$work/speaker.out" 2>&1 &
pid=$!
desktop_track "$pid"
prompt_shown() { xdotool search --onlyvisible --name '^提示$' >/dev/null 2>&1; }
playing() { [[ -n $(pactl list short sink-inputs 2>/dev/null) ]]; }
silent() { ! playing; }
check "the prompt opens" wait_until 10 prompt_shown
check "a sound starts" wait_until 10 playing
check "  and ends" wait_until 10 silent
check "the task runs when the prompt's wait is over" wait_for_line "$log" '^Lock ' 10
sleep 0.3
record_stop
f=$(frequency speaker)
s=$(seconds speaker)
echo "# speaker tone: ${f:-none} Hz, ${s:-0} s"
check "the tone is 200 Hz within 5 % (${f:-none})" near "${f:-0}" 200 10
check "it lasts about one second (${s:-0} s)" near "${s:-0}" 1 0.2
kill "$pid" && wait "$pid" 2>/dev/null || true

# 2. The prompt's sound file, 440 Hz; Alt+F4 on the prompt cancels the task.
# Long enough that a loaded machine still sees it playing once the prompt is found.
sox -n -r 44100 -c 1 "$work/tip.wav" synth 3 sine 440
settings 0 059 file
record_start file
mock_clear login1
"$tavrin" 锁定 >"$work/file.out" 2>&1 &
pid=$!
desktop_track "$pid"
check "the prompt opens again" wait_until 10 prompt_shown
check "its sound starts" wait_until 10 playing
desktop_screenshot "$work/prompt.png" '^提示$' >/dev/null 2>&1 || true
check "  and ends" wait_until 10 silent
sleep 0.3
record_stop
f=$(frequency file)
echo "# file tone: ${f:-none} Hz"
check "the sound file plays at 440 Hz within 5 % (${f:-none})" near "${f:-0}" 440 22
prompt=$(xdotool search --onlyvisible --name '^提示$' | head -n1)
xdotool windowactivate --sync "$prompt" key --clearmodifiers alt+F4 || true
prompt_gone() { ! prompt_shown; }
check "Alt+F4 closes the prompt" wait_until 10 prompt_gone
no_lock() { ! wait_for_line "$log" '^Lock ' 2 2>/dev/null; }
check "  and the task does not run" no_lock
check "  and the program keeps running" kill -0 "$pid"
kill "$pid" && wait "$pid" 2>/dev/null || true

testlib_done
