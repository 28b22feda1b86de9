"""Read two fields of a small dict 3 x 10^6 times."""


def main():
    r = {"alpha": 1, "beta": 20, "gamma": 300, "delta": 4000}
    total = 0
    for _ in range(3000000):
        total += r["alpha"] + r["delta"]
    return total


if __name__ == "__main__":
    print(main())
