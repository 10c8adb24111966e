"""The sample's video in res/video: twelve seconds of the Game of Life, 128 x 80 at 5 frames a second, as
MPEG-4 part 2 pictures in an AVI file (ffmpeg's own encoder, tagged XVID), which the HUD plays in a panel."""
import os
import subprocess


def write_video(out):
    os.makedirs(out, exist_ok=True)
    subprocess.run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    'life=size=128x80:rate=5:mold=10:ratio=0.1:seed=7:death_color=#183050:life_color=#80D0FF',
                    '-frames:v', '60', '-c:v', 'mpeg4', '-vtag', 'XVID', '-q:v', '8', '-g', '5',
                    os.path.join(out, 'life.avi')], check=True)
