"""The sample's sound in res/sound: the HUD button's chime, a quarter second of a sine falling from 880 to 660 Hz, made by sox."""
import os
import subprocess


def write_sounds(out):
    os.makedirs(out, exist_ok=True)
    subprocess.run(['sox', '-D', '-n', '-r', '44100', '-c', '1', '-b', '16', os.path.join(out, 'chime.wav'),
                    'synth', '0.24', 'sine', '880-660',
                    'fade', '0', '0.24', '0.12', 'vol', '0.6'], check=True)
