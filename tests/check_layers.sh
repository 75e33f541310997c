#!/bin/sh
# The layers of src/ and what each may include; every folder under src/ must have a row.
# At the bottom, facts/ (the game's counts and the picks file's name) and text/ (prose for a
# terminal) include nothing else of the project, and every layer may include them.
# Game layers point down: state < board < input < draw < menus < game. The platform core
# sees none of them, no host file and no backend. The host layer (platform/host/: what the
# backends share) sees the core and itself, never a backend or the game. A backend sees the
# core, the host layer and its own folder. The command line sees the core, the window's
# options and the session's keys. game/ may see the exit statuses. odds/, the model behind --odds, sees the state
# and the draw (the pay table, the number a value of Random draws), and only main sees it.
# main picks the backend and sees the top (game/), the state dump's fields (state/) and the
# odds (odds/odds.h, printed without a game); web_main, the browser's main, sees the core,
# the browser backend and the recorder, game/, the state dump's fields (which the page's live
# region speaks from) and recorded_run (the recorded run both mains start, which sees the
# recorder, game/ and the same of state/); only game/, odds/ (the draw) and the mains see the
# middle layers.
# session/, around the game and never in it, sees the core, the host layer (what it reads of
# the page, the key table), state/, the board's tables (the fields, the menu bar, the colours
# of the cells), the odds model and the pay table (draw/: data to it), and only the mains may
# see it.
cd "${1:-src}" || exit 2
status=0
check() {  # check FOLDER FILES-PATTERN ALLOWED-REGEX: every project include matches ALLOWED
    folder=$1 files=$2 allowed=$3
    bad=$(grep -HnE '^#include "' $files 2>/dev/null | grep -vE "#include \"($allowed)\"")
    if [ -n "$bad" ]; then echo "$folder includes what it may not:"; echo "$bad"; status=1; fi
}
bottom='(facts|text)/[a-z0-9_]+\.h'      # which every layer above it may include
core="platform/[a-z0-9_]+\.h|$bottom"  # the platform core, with the bottom below it
host='platform/host/[a-z0-9_]+\.h'
check facts "facts/*" 'facts/[a-z0-9_]+\.h'
check text "text/*" 'text/[a-z0-9_]+\.h'
check platform "platform/*.h platform/*.cpp" "$core"
check platform/host "platform/host/*" "$core|$host"
for backend in platform/*/; do
    backend=${backend%/}
    [ "$backend" = platform/host ] && continue
    check "$backend" "$backend/*" "$core|$host|$backend/[a-z0-9_]+\.h"
done
check state "state/*" "$core|state/[a-z0-9_]+\.h"
check board "board/*" "$core|(state|board)/[a-z0-9_]+\.h"
check input "input/*" "$core|(state|board|input)/[a-z0-9_]+\.h"
check draw "draw/*" "$core|(state|board|input|draw)/[a-z0-9_]+\.h"
check menus "menus/*" "$core|(state|board|input|draw|menus)/[a-z0-9_]+\.h"
check odds "odds/*" "$core|(state|draw|odds)/[a-z0-9_]+\.h"
check session "session/*" "$core|$host|(state|odds|session)/[a-z0-9_]+\.h|board/(fields|menu_bar|painting)\.h|draw/pay_table\.h"
check game "game/*" "$core|(state|board|input|draw|menus|game)/[a-z0-9_]+\.h|exit_status\.h"
check command_line "command_line.h command_line.cpp" "$core|platform/host/(window_options|session_commands)\.h|command_line\.h|exit_status\.h"
check exit_status "exit_status.h" "$core"
check main "main.cpp" "$core|platform/[a-z]+/[a-z0-9_]+\.h|command_line\.h|exit_status\.h|game/[a-z0-9_]+\.h|state/state_dump\.h|odds/odds\.h|session/[a-z0-9_]+\.h|recorded_run\.h"
check web_main "web_main.cpp" "$core|platform/(web|record)/[a-z0-9_]+\.h|game/[a-z0-9_]+\.h|state/state_dump\.h|session/[a-z0-9_]+\.h|recorded_run\.h"
check recorded_run "recorded_run.h recorded_run.cpp" "$core|platform/record/[a-z0-9_]+\.h|game/[a-z0-9_]+\.h|state/state_dump\.h|recorded_run\.h"
for folder in */ */*/; do
    case ${folder%/} in
    facts|text|platform|platform/*|state|board|input|draw|odds|menus|game|session) ;;
    *) echo "src/$folder has no row in the layers check"; status=1 ;;
    esac
done
for file in *; do
    case $file in
    main.cpp|web_main.cpp|recorded_run.h|recorded_run.cpp|command_line.h|command_line.cpp|exit_status.h) ;;
    *) [ -d "$file" ] || { echo "src/$file has no row in the layers check"; status=1; } ;;
    esac
done
exit $status
