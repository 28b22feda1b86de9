x + 1
-- expect error -2753: The variable x is not defined.
-- source: ISS ("The variable x is not defined. (-2753)")

