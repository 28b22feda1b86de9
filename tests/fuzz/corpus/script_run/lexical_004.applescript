(*  Here are some
    --nested comments
    (* another comment within a comment *)
*)
"after"
-- expect: "after"
-- source: LG Comments

