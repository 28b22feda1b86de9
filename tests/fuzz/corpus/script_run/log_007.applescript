log 42
log 2.5
log true
-- expect log: (*42*)
-- expect log: (*2.5*)
-- expect log: (*true*)
-- expect nothing
