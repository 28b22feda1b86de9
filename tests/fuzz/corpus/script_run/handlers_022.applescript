undefinedHandler()
-- expect error -1708
-- source: LG Table B-1 (doesn’t understand the message)

