#!/usr/bin/env bash
# Builds Google Benchmark for the benchmarks in bench/ as a release library in .deps/, from the
# Debian source package of the version installed (Debian's own build leaves assertions on and the
# library warns that its timings may be affected). apt fetches the source against Debian's signed
# index, so what is built is what Debian ships. Any failure leaves Debian's library in use.
set -uo pipefail
cd "$(dirname "$0")/.."

version=$(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null) || version=""
if [ -z "$version" ]; then
  echo "build-benchmark: libbenchmark-dev is not installed; the benchmarks use no release library."
  exit 0
fi
prefix="$PWD/.deps/benchmark-$version"
if [ -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fallback() {
  echo "build-benchmark: $1; the benchmarks use Debian's library."
  exit 0
}

# The source index of the release the machine runs, from the keyring Debian installs.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || fallback "no Debian release name in /etc/os-release"
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
cat > "$work/parts/source.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_opts[@]}" -qq update >/dev/null 2>&1 || fallback "could not read Debian's source index"
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "benchmark=$version" >/dev/null 2>&1) ||
  fallback "could not fetch the source of benchmark $version"

upstream=${version%-*}
upstream=${upstream#*:}
mkdir -p "$work/tree"
tar -xzf "$work/src/benchmark_${upstream}.orig.tar.gz" -C "$work/tree" --strip-components=1 || fallback "bad source archive"
tar -xJf "$work/src"/benchmark_*.debian.tar.xz -C "$work/tree" || fallback "bad Debian archive"
if [ -f "$work/tree/debian/patches/series" ]; then
  while read -r patch; do
    case "$patch" in ''|'#'*) continue ;; esac
    (cd "$work/tree" && git apply -p1 --whitespace=nowarn "debian/patches/$patch") || fallback "patch $patch does not apply"
  done < "$work/tree/debian/patches/series"
fi

echo "build-benchmark: building Google Benchmark $version as a release library"
cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
  -DGIT_VERSION="$upstream" >/dev/null || fallback "could not configure it"
cmake --build "$work/build" >/dev/null || fallback "could not build it"
cmake --install "$work/build" >/dev/null || fallback "could not install it"
