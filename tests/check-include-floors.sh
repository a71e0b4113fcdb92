#!/usr/bin/env bash
# Fails on an include that runs up the library's floors (docs/architecture.md states them). A folder
# may include its own floor and those below it; a subfolder stands on its parent's floor. The
# library never includes a stand-in, the host, a test or a benchmark. Usage: check-include-floors.sh [root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Lowest first.
FLOORS=(
    "foundation UserServiceInclude"
    "core"
    "xml"
    "forms"
    "workspace"
    "annotations connectors layers"
    "documents"
    "messages"
    "app"
)
# The includes that run up on purpose: a header and the folders that may include it, each for its
# reason.
#   An item's Parts and a drawing's item list are server elements like any other, so the item and
#   document proxies hand them back to the construct handler.
UPWARD_EXCEPTIONS=("messages/XmlOperationHandlers.h annotations documents")
OUTSIDE_THE_LIBRARY="platform host tests bench fuzz"

declare -A floor_of
for level in "${!FLOORS[@]}"; do
    for folder in ${FLOORS[$level]}; do floor_of[$folder]=$level; done
done

failures=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    number=${rest%%:*}
    [[ $rest =~ \#include\ \"([^\"]+)\" ]] || continue
    included=${BASH_REMATCH[1]}
    from=${file%%/*}
    to=${included%%/*}
    if [[ " $OUTSIDE_THE_LIBRARY " == *" $to "* ]]; then
        echo "$file:$number: includes $included, which is outside the library"
        failures=$((failures + 1))
        continue
    fi
    [[ -n ${floor_of[$to]:-} ]] || continue
    excepted=0
    for exception in "${UPWARD_EXCEPTIONS[@]}"; do
        read -r header folders <<<"$exception"
        [[ $included == "$header" && " $folders " == *" $from "* ]] && excepted=1
    done
    ((excepted)) && continue
    if ((floor_of[$to] > floor_of[$from])); then
        echo "$file:$number: includes $included, a floor above ${from}/"
        failures=$((failures + 1))
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#include "' ${!floor_of[@]} || true)

if ((failures > 0)); then
    echo "$failures include(s) run up the floors"
    exit 1
fi
echo "every include runs down the floors"
