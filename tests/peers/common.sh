# shellcheck shell=sh
# Sourced by the *-peer scripts. Each one prepares its part of DIR and then execs its server in the
# foreground, so the caller's child is the server itself and a signal to it stops the server.
#
#   DIR/http/            nginx docroot (GET, HEAD, Range): hello.txt
#   DIR/http/upload/     PUT and DELETE without a login
#   DIR/http/private/    Basic auth qtest / qtest-pw, GET and PUT: hello.txt
#   DIR/ftp/             root of both FTP servers: hello.txt
#   DIR/ftp/incoming/    writable by everyone (vsftpd takes uploads only here)
#   DIR/.run/            configs, logs and pid files
#
# DIR must not contain spaces, "|" or "&": it goes through sed into the configs.
# Exit status 77 means the server program is not installed.

PATH="$PATH:/usr/sbin:/sbin"
export PATH
# shellcheck disable=SC2034 # for the scripts that source this
peers_dir=$(dirname "$0")
hello_text="Hello from the Quorbel test peer."

die() {
    echo "$0: $*" >&2
    exit 1
}

need_program() {
    command -v "$1" >/dev/null 2>&1 || {
        echo "$0: $1 is not installed" >&2
        exit 77
    }
}

check_port() {
    case "$1" in
        '' | *[!0-9]*) die "not a port: $1" ;;
    esac
}

# Servers that drop privileges (vsftpd sessions, squid) must be able to walk into DIR.
prepare_dir() {
    case "$1" in
        '' | *[' |&']*) die "unusable folder: '$1'" ;;
    esac
    [ -d "$1" ] || die "no such folder: $1"
    mkdir -p "$1/.run"
    chmod 755 "$1" "$1/.run"
}

is_root() {
    [ "$(id -u)" -eq 0 ]
}

# The account qtest with password qtest-pw, for the peers that log users in (root only). It has a
# known password, so it gets no shell and no place in /etc/shells: only the test servers on
# 127.0.0.1 let it in. vsftpd needs the home folder. Tests start peers in parallel, and concurrent
# chpasswd runs fail on the shadow file lock.
ensure_peer_user() {
    (
        flock 9
        if ! id qtest >/dev/null 2>&1; then
            useradd --system --home-dir /var/lib/quorbel-qtest --create-home --shell /usr/sbin/nologin qtest
        fi
        usermod --shell /usr/sbin/nologin qtest
        mkdir -p /var/lib/quorbel-qtest
        # Set once: a chpasswd while another test's server checks the password makes that login fail.
        if [ ! -f /var/lib/quorbel-qtest/.password-set ]; then
            echo 'qtest:qtest-pw' | chpasswd
            touch /var/lib/quorbel-qtest/.password-set
        fi
    ) 9>/run/quorbel-qtest.lock
}

seed_file() {
    printf '%s\n' "$hello_text" >"$1"
    chmod 644 "$1"
}

seed_http() {
    mkdir -p "$1/upload" "$1/private"
    seed_file "$1/hello.txt"
    seed_file "$1/private/hello.txt"
}

# vsftpd refuses a chroot root that its user can write, hence 755 here and 777 one level down.
seed_ftp() {
    mkdir -p "$1/incoming"
    chmod 755 "$1"
    chmod 777 "$1/incoming"
    seed_file "$1/hello.txt"
}

# Usage: fill_template TEMPLATE OUT NAME=VALUE... replaces @NAME@ with VALUE. Lines starting with
# @ROOT@ are kept only when running as root, lines starting with @NONROOT@ only otherwise.
fill_template() {
    template=$1 out=$2
    shift 2
    if is_root; then
        script='s|^@ROOT@||;s|^@NONROOT@|#|'
    else
        script='s|^@ROOT@|#|;s|^@NONROOT@||'
    fi
    for pair in "$@"; do
        script="$script;s|@${pair%%=*}@|${pair#*=}|g"
    done
    sed -e "$script" "$template" >"$out"
}

# proftpd and pure-ftpd conflict with vsftpd as packages, so tests/peers/unpack-debs (called by
# scripts/ensure-packages) unpacks them into this folder instead of installing them.
unpacked_root() {
    if [ -n "${QUORBEL_UNPACKED_PEERS:-}" ]; then
        echo "$QUORBEL_UNPACKED_PEERS"
    elif is_root; then
        echo /var/cache/quorbel/unpacked-peers
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/quorbel/unpacked-peers"
    fi
}

# Usage: need_unpacked PROGRAM: exits 77 when the unpacked tree has no PROGRAM in usr/sbin.
need_unpacked() {
    unpacked=$(unpacked_root)
    [ -x "$unpacked/usr/sbin/$1" ] || {
        echo "$0: $1 is not unpacked in $unpacked (run tests/peers/unpack-debs)" >&2
        exit 77
    }
    LD_LIBRARY_PATH="$unpacked/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    export LD_LIBRARY_PATH
}
