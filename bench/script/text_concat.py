"""Grow a string by 10^4 pieces "x1", "x2", ..., 60 times over (each time from the
empty string), then report the length of the last and its last 14 characters so
the content is checked as well.

The loop uses += rather than "".join() on purpose: the other two programs
concatenate one piece at a time, and this measures the same algorithm.
CPython can often extend the string in place here (an implementation detail
of +=), which the other interpreters may not do.
"""


def main():
    for _ in range(60):
        s = ""
        for i in range(1, 10001):
            s += "x" + str(i)
    return f"{len(s)} {s[-14:]}"


if __name__ == "__main__":
    print(main())
