#!/usr/bin/env bash
# Generates the demo clips clip01.mp4 ... clip08.mp4 (H.264 + AAC, small,
# each with its own look and tone) and the stand-in embedded player's trailer
# (trailer.webm: VP8 + Opus, which every web view plays) into OUTDIR.
# Existing clips are kept.
# usage: make_clips.sh OUTDIR
set -euo pipefail
out="${1:?usage: make_clips.sh OUTDIR}"
mkdir -p "$out"
command -v ffmpeg >/dev/null || { echo "make_clips.sh: ffmpeg is missing" >&2; exit 1; }

# name | seconds | video source | tone (Hz)
clips=(
  "clip01|12|testsrc2=size=640x360:rate=25|440"
  "clip02|15|smptehdbars=size=640x360:rate=25|523"
  "clip03|18|mandelbrot=size=640x360:rate=25|330"
  "clip04|20|life=size=640x360:rate=25:mold=10:ratio=0.4:death_color=#202060:life_color=#e0c040|392"
  "clip05|24|cellauto=size=640x360:rate=25:rule=110|294"
  "clip06|10|rgbtestsrc=size=640x360:rate=25|660"
  "clip07|28|gradients=size=640x360:rate=25:speed=0.02|247"
  "clip08|30|color=c=0x1d3557:size=640x360:rate=25,drawbox=x='mod(t*80,600)':y=150:w=40:h=40:color=0xe63946:t=fill|587"
)

for entry in "${clips[@]}"; do
  IFS='|' read -r name seconds video tone <<<"$entry"
  target="$out/$name.mp4"
  [ -s "$target" ] && continue
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "$video" -f lavfi -i "sine=frequency=$tone:sample_rate=44100" \
    -t "$seconds" -vf "drawtext=text='$name':fontcolor=white:fontsize=28:x=20:y=20:box=1:boxcolor=black@0.5" \
    -c:v libx264 -preset veryfast -crf 30 -maxrate 600k -bufsize 1200k -pix_fmt yuv420p -g 50 \
    -c:a aac -b:a 64k -movflags +faststart "$target.part.mp4"
  mv "$target.part.mp4" "$target"
done

trailer="$out/trailer.webm"
if [ ! -s "$trailer" ]; then
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=640x360:rate=25" -f lavfi -i "sine=frequency=349:sample_rate=48000" \
    -t 6 -vf "drawtext=text='trailer':fontcolor=white:fontsize=28:x=20:y=20:box=1:boxcolor=black@0.5" \
    -c:v libvpx -b:v 400k -deadline realtime -cpu-used 8 -c:a libopus -b:a 48k "$trailer.part.webm"
  mv "$trailer.part.webm" "$trailer"
fi
