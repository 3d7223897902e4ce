# Sourced by the scripts that build libraries from Debian's own source packages for another system
# (scripts/windows/build-deps.sh, scripts/web/build-deps.sh).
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
