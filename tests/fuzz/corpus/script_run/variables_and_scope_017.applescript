global currentCount
set currentCount to 0
on increment()
    set currentCount to currentCount + 1
end increment
increment()
increment()
-- expect: 2
-- source: LG Scope of Variables and Properties

