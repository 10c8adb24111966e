"""The sample's sound in res/sound: the HUD button's chime, a short falling pair of sine tones made by sox."""
import os
import subprocess


def write_sounds(out):
    os.makedirs(out, exist_ok=True)
    subprocess.run(['sox', '-n', '-r', '44100', '-c', '1', '-b', '16', os.path.join(out, 'chime.wav'),
                    'synth', '0.12', 'sine', '880', 'synth', '0.12', 'sine', 'mix', '660',
                    'fade', '0', '0.3', '0.2', 'pad', '0', '0.05', 'vol', '0.6'], check=True)
