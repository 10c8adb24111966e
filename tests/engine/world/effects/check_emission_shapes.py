#!/usr/bin/env python3
"""Checks emitted samples against the uniform distributions they are drawn from, with scipy's
Kolmogorov-Smirnov test. Usage: check_emission_shapes.py SAMPLES

SAMPLES is a text file of lines "name low high v1 v2 ...": the values of one measure (a ring radius, a box
extent) and the interval it must spread over uniformly. Every measure must stay within its interval and
pass the test at the 0.001 level; the script prints the statistics and exits 1 on the first failure.
"""
import sys

import numpy as np
from scipy import stats


def main(path):
    failed = False
    with open(path) as samples:
        for line in samples:
            fields = line.split()
            name, low, high = fields[0], float(fields[1]), float(fields[2])
            values = np.array([float(v) for v in fields[3:]])
            result = stats.kstest(values, stats.uniform(loc=low, scale=high - low).cdf)
            inside = values.min() >= low - 1e-4 and values.max() <= high + 1e-4
            print("%s: n=%d D=%.4f p=%.4f inside=%s" % (name, len(values), result.statistic, result.pvalue, inside))
            if result.pvalue < 0.001 or not inside:
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
