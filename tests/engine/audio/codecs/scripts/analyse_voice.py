"""Measures the tone in a voice recording for the voice tests.

Usage: analyse_voice.py FILE [RATE]
FILE is a WAV file (read by Python's wave), an AMR or AMR-WB file (decoded by ffmpeg's own AMR
decoders), or, with RATE, raw 16-bit mono samples at that rate. Prints the sample rate, the
dominant frequency (numpy's FFT, interpolated), the signal-to-noise ratio in dB of a sine fitted at
that frequency (the lowest of its quarter-second windows, so that a glitch anywhere shows), the peak
magnitude and the number of samples. The first 60 ms are left out: the
speech codecs take that long to settle.
"""
import subprocess
import sys
import wave

import numpy

path = sys.argv[1]
if len(sys.argv) > 2:
    rate = int(sys.argv[2])
    with open(path, 'rb') as data:
        samples = numpy.frombuffer(data.read(), dtype='<i2')
elif path.endswith('.wav'):
    with wave.open(path, 'rb') as reader:
        rate = reader.getframerate()
        samples = numpy.frombuffer(reader.readframes(reader.getnframes()), dtype='<i2')
        samples = samples[::reader.getnchannels()]
else:
    probe = subprocess.run(['ffprobe', '-v', 'error', '-select_streams', 'a:0', '-show_entries',
                            'stream=sample_rate', '-of', 'default=nw=1:nk=1', path],
                           check=True, capture_output=True, text=True)
    rate = int(probe.stdout.strip())
    decoded = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 's16le', '-ac', '1', '-'],
                             check=True, capture_output=True)
    samples = numpy.frombuffer(decoded.stdout, dtype='<i2')

count = len(samples)
signal = samples[int(rate * 0.06):].astype(numpy.float64)
if len(signal) < 256:
    print(rate, 0.0, 0.0, 0, count)
    sys.exit(0)
window = numpy.hanning(len(signal))
spectrum = numpy.abs(numpy.fft.rfft(signal * window))
peak_bin = int(numpy.argmax(spectrum[1:])) + 1
if 1 <= peak_bin < len(spectrum) - 1:
    a, b, c = numpy.log(spectrum[peak_bin - 1:peak_bin + 2] + 1e-12)
    peak_bin = peak_bin + 0.5 * (a - c) / (a - 2 * b + c)
frequency = peak_bin * rate / len(signal)


def window_snr(part):
    t = numpy.arange(len(part)) / rate
    basis = numpy.column_stack([numpy.sin(2 * numpy.pi * frequency * t), numpy.cos(2 * numpy.pi * frequency * t),
                                numpy.ones(len(part))])
    fit, _, _, _ = numpy.linalg.lstsq(basis, part, rcond=None)
    residual = part - basis @ fit
    tone = basis[:, :2] @ fit[:2]
    return 10 * numpy.log10(max(numpy.sum(tone ** 2), 1e-9) / max(numpy.sum(residual ** 2), 1e-9))


step = min(max(rate // 4, 256), len(signal))
snr = min(window_snr(signal[at:at + step]) for at in range(0, len(signal) - step + 1, step))
print(rate, round(frequency, 2), round(snr, 2), int(numpy.max(numpy.abs(samples.astype(numpy.int32)))), count)
