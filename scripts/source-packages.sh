# Sourced by the scripts that build libraries from Debian's own source packages for another system
# (scripts/windows/build-deps.sh, scripts/web/build-deps.sh): the fetch of the sources, and the cache
# folder that keeps what they built.
#
# fetch_source_packages FOLDER LOG PACKAGE...: fetches and unpacks the source packages into
# FOLDER/sources through a package list of this build's own, in FOLDER, so that the machine's apt
# setup and lists stay as they are; apt's output goes to LOG. Returns non-zero, saying which step
# failed on standard error, when the lists or the packages cannot be fetched.
fetch_source_packages() {
    local folder=$1 log=$2 codename
    shift 2
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$folder/lists/partial" "$folder/cache/archives/partial" "$folder/parts" "$folder/sources"
    echo "deb-src http://deb.debian.org/debian $codename main" >"$folder/sources.list"
    echo "deb-src http://deb.debian.org/debian-security $codename-security main" >>"$folder/sources.list"
    local options=(-o "Dir::Etc::SourceList=$folder/sources.list" -o "Dir::Etc::SourceParts=$folder/parts"
                   -o "Dir::State::Lists=$folder/lists" -o "Dir::Cache=$folder/cache"
                   -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
    apt-get -qq "${options[@]}" update >"$log" 2>&1 ||
        { echo "the source package lists could not be fetched" >&2; return 1; }
    (cd "$folder/sources" && apt-get -qq "${options[@]}" source "$@" >>"$log" 2>&1) ||
        { echo "the source packages could not be fetched" >&2; return 1; }
}

# open_deps_cache LABEL CACHE KEY: the libraries of one build kept in CACHE/KEY. When a complete
# build is there already, prints its folder and ends the calling script. Otherwise sets prefix (the
# folder to fill), work (a scratch folder in CACHE, removed at exit), staging, log and started, and
# defines fail MESSAGE, which says LABEL: MESSAGE with the end of the log and ends the script.
open_deps_cache() {
    deps_label=$1
    prefix=$2/$3
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$2"
    work=$(mktemp -d "$2/.build.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    staging=$work/prefix
    log=$work/log
    started=$(date +%s)
}

fail() {
    echo "$deps_label: $1 (the log follows)" >&2
    tail -n 40 "$log" >&2
    exit 1
}
