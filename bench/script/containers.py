"""Make 10^6 short-lived containers in pairs: a list holding a record, read once and let go."""


def main():
    total = 0
    for i in range(1, 1000001):
        pair = [i, {"value": i}]
        total += pair[1]["value"]
    return total


if __name__ == "__main__":
    print(main())
