set myString to "Yours, mine, and ours"
{offset of "yours" in myString, offset of "mine" in myString, offset of "theirs" in myString}
-- expect: {1, 8, 0}
-- source: LG offset

