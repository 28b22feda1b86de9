"""Join 10^4 words "w1".."w10000" with commas, then split the string at the
commas 1000 times, counting the items."""


def main():
    words = [f"w{i}" for i in range(1, 10001)]
    joined = ",".join(words)
    item_count = 0
    for _ in range(1000):
        pieces = joined.split(",")
        item_count += len(pieces)
    return item_count


if __name__ == "__main__":
    print(main())
