#!/bin/sh
# Strips as Debian's own packaging does: the compiler's notes go too.
exec strip --remove-section=.comment --remove-section=.note "$@"
