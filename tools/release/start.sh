# How each release build starts, sourced by linux.sh and windows.sh with
# their own arguments, BUILD DIST: BUILD is a desktop build of this tree with
# its data/ made, which the release copies (it generates nothing); DIST is
# where the archive goes, made when missing. Leaves data_from and dist as
# absolute paths, root as the source tree, which it enters, and jobs.
script=tools/release/$(basename "$0")
if [ $# -ne 2 ]; then
  echo "usage: sh $script BUILD DIST" >&2
  exit 2
fi
if [ ! -f "$1/data/tusmu.ogg" ]; then
  echo "$(basename "$0"): $1 is not a desktop build with its data/ made (build it first)" >&2
  exit 1
fi
data_from=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
