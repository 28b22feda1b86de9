set y to undefinedThing
-- expect error -2753: The variable undefinedThing is not defined.
-- source: ISS

