#!/usr/bin/env bash
# Runs scripts/backports-source on package source files of each form and compares what it prints.
set -uo pipefail
scripts=${1:?scripts folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS EXPECTED FILE...: the reader's output and status for the files given.
expect() {
    local name=$1 status=$2 expected=$3
    shift 3
    local actual code
    actual=$("$scripts/backports-source" bookworm "$@")
    code=$?
    if [[ $code != "$status" || $actual != "$expected" ]]; then
        echo "FAIL $name: status $code, printed:"
        echo "$actual"
        echo "expected status $status:"
        echo "$expected"
        failures=$((failures + 1))
    fi
}

cat >"$work/debian.sources" <<'SOURCES'
Types: deb deb-src
# a mirror of the archive
URIs: http://arsiv.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/arsiv.gpg

Types: deb
URIs: http://guvenlik.example/debian-security
Suites: bookworm-security
Components: main
SOURCES
expect "deb822 stanza" 0 "sources
Types: deb
URIs: http://arsiv.example/debian
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/arsiv.gpg" "$work/debian.sources"

cat >"$work/inline.sources" <<'SOURCES'
Types: deb
URIs: http://arsiv.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K5Vt4wHbtIRNpE6J
 -----END PGP PUBLIC KEY BLOCK-----
SOURCES
expect "deb822 with an inline key" 0 "sources
Types: deb
URIs: http://arsiv.example/debian
Suites: bookworm-backports
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K5Vt4wHbtIRNpE6J
 -----END PGP PUBLIC KEY BLOCK-----" "$work/inline.sources"

cat >"$work/sources.list" <<'LIST'
# deb http://eski.example/debian bookworm main
deb-src http://kaynak.example/debian bookworm main
deb http://guvenlik.example/debian-security bookworm-security main
deb [ arch=amd64 signed-by=/usr/share/keyrings/arsiv.gpg ] http://arsiv.example/debian bookworm main contrib
deb http://ikinci.example/debian bookworm main
LIST
expect "one-line source with options" 0 "list
deb [ arch=amd64 signed-by=/usr/share/keyrings/arsiv.gpg ] http://arsiv.example/debian bookworm-backports main" \
    "$work/sources.list"

cat >"$work/disabled.sources" <<'SOURCES'
Types: deb
URIs: http://kapali.example/debian
Suites: bookworm
Components: main
Enabled: no
SOURCES
echo "deb http://arsiv.example/debian bookworm main" >"$work/plain.list"
expect "disabled stanza skipped" 0 "list
deb http://arsiv.example/debian bookworm-backports main" "$work/disabled.sources" "$work/plain.list"

echo "deb http://arsiv.example/debian bookworm-backports main" >"$work/backports.list"
expect "backports present" 0 "present" "$work/debian.sources" "$work/backports.list"

cat >"$work/security.sources" <<'SOURCES'
Types: deb
URIs: http://guvenlik.example/debian-security
Suites: bookworm-security
Components: main
SOURCES
expect "no source of the release" 1 "" "$work/security.sources" "$work/missing.list"

# The scripts name no archive of their own.
if grep -n '://' "$scripts/setup" "$scripts/backports-source"; then
    echo "FAIL the set-up scripts name an address"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "all cases passed"
exit $((failures > 0))
