#!/usr/bin/env bash
# windows-libs.sh: cross-builds with MinGW-w64, from Debian's source packages, the Windows builds of
# the libraries the program links: Qt (Core, Gui, Widgets and their plugins), ISA-L, libdeflate and
# ICU's common library. Each goes to a cache folder of its own outside the repository, named after its package,
# version and build options, and is reused while its completion marker is there. Progress goes to
# standard error; standard output gets the installed prefixes as one CMake list. With --dry-run it
# only prints the prefixes it would use, building nothing and leaving the package lists alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${TNWL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwhistle-orvel/windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${TNWL_WINDOWS_JOBS:-$(nproc)}
dry_run=0
[[ ${1:-} != --dry-run ]] || dry_run=1
mkdir -p "$cache"
# One build at a time per cache.
exec 9>"$cache/lock"
flock 9

log() { echo "windows-libs: $*" >&2; }

# Source entries derived from the machine's own binary entries, so that no archive is named here.
enable_sources() {
  local out=/etc/apt/sources.list.d/tarnwhistle-orvel-deb-src.sources tmp
  tmp=$(mktemp)
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$out" ]] && awk -f cmake/windows/deb822-sources.awk "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" >>"$tmp.list"
  done
  # One-line entries keep their own format, in a .list file beside.
  install_if_changed "$tmp" "$out"
  install_if_changed "$tmp.list" "${out%.sources}.list"
  rm -f "$tmp" "$tmp.list"
}

# install_if_changed NEW DEST: DEST gets NEW's entries, or goes when there are none.
install_if_changed() {
  if [[ -s $1 ]]; then
    cmp -s "$1" "$2" || install -m 644 "$1" "$2"
  else
    rm -f "$2"
  fi
}

source_version() {
  { apt-get source --only-source --print-uris "$1" 2>/dev/null || true; } | sed -n "s/^'[^']*\/${1}_\([^']*\)\.dsc' .*/\1/p"
}

# Source entries and fresh package lists, unless every package's source is already known.
ensure_sources() {
  local package
  for package in "$@"; do
    [[ -n $(source_version "$package") ]] && continue
    enable_sources
    log "updating the package lists for source entries"
    apt-get update -qq >&2
    return 0
  done
}

# unpack_source PACKAGE DIR: the source tree with Debian's patches applied.
unpack_source() {
  local package=$1 dir=$2 tmp
  tmp=$(mktemp -d "$cache/src.XXXXXX")
  # apt fetches as its own user where it can.
  chmod 755 "$tmp"
  (cd "$tmp" && apt-get source --only-source -qq "$package")
  rm -rf "$dir"
  mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)" "$dir"
  rm -rf "$tmp"
}

# build_library NAME PACKAGE FUNCTION OPTIONS...: runs FUNCTION SOURCE BUILD PREFIX OPTIONS... unless
# the prefix is already complete; adds the prefix to `prefixes`. FUNCTION sees the package's `version`.
# The folder's key covers the options, FUNCTION and the helpers it shares with the others, the
# toolchain and the contents (never the paths) of the files in the array NAME_inputs.
build_library() {
  local name=$1 package=$2 function=$3 version key dir start status
  local -n files=${name}_inputs
  shift 3
  version=$(source_version "$package")
  [[ -n $version ]] || { log "no source package $package"; exit 1; }
  key=$( { printf '%s\n' "$@"; declare -f "$function" unpack_source write_pkgconfig; cat "$toolchain" "${files[@]}"; } |
         sha256sum | cut -c1-12)
  version=$(printf '%b' "${version//%/\\x}")
  dir=$cache/$name-${version//[:~]/_}-$key
  if ((dry_run)); then
    log "$name: $dir"
  elif [[ -f $dir/complete ]]; then
    log "$name: cached in $dir"
  else
    start=$SECONDS
    log "$name: building $package $version in $dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    # Not under `||`, which would keep a failing step from ending the build.
    set +e
    (set -e; unpack_source "$package" "$dir/source"; "$function" "$dir/source" "$dir/build" "$dir/prefix" "$@") \
      >"$dir/build.log" 2>&1
    status=$?
    set -e
    if ((status)); then
      log "$name: build failed, see $dir/build.log"
      tail -n 30 "$dir/build.log" >&2
      exit 1
    fi
    rm -rf "$dir/source" "$dir/build"
    touch "$dir/complete"
    log "$name: built in $((SECONDS - start)) s"
  fi
  prefixes+=("$dir/prefix")
}

# Qt is configured against the host's own Qt tools (the same version), with its bundled third-party
# libraries; tablet events are off as the source package leaves out the Wintab header. Gui's OpenGL
# stays, as Qt loads it at run time on Windows and the platform plugin of this version needs it.
# Two patches: without Direct2D, the plugin of this version would still ask for Gui's DirectWrite
# font database, which Gui builds only with Direct2D, so the plugin asks under the same condition;
# and only what the program links is built: no OpenGL modules (the platform plugin links the OpenGL
# module but uses none of it), no minimal platform plugin and its support libraries, no font
# subsetting in HarfBuzz (only the PDF writer would want it, and it is off).
build_qt() {
  local source=$1 build=$2 prefix=$3 patch_file
  shift 3
  for patch_file in "${qt_inputs[@]}"; do
    patch -d "$source" -p1 <"$patch_file"
  done
  nice -n 10 cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "$@"
  nice -n 10 cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

qt_inputs=("$root/cmake/windows/qt-directwrite-without-direct2d.patch" "$root/cmake/windows/qt-only-what-the-program-links.patch")
qt_options=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF
  # Modules and plugins the program does not link.
  -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # Windows draws text with its own font engines; the documents' formats are never written or read.
  -DFEATURE_freetype=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_pdf=OFF
  # Facilities the program never asks for.
  -DFEATURE_movie=OFF -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_filesystemmodel=OFF -DFEATURE_undocommand=OFF
  -DFEATURE_mimetype=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF -DFEATURE_process=OFF
  -DFEATURE_filesystemwatcher=OFF -DFEATURE_gestures=OFF
  # Widgets and dialogs the program never shows. The Windows styles of this version need the item
  # views, tab widgets and input dialogs, whose combo box needs the standard item model.
  -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF
  -DFEATURE_toolbox=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_splashscreen=OFF -DFEATURE_wizard=OFF
  -DFEATURE_errormessage=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
  -DFEATURE_commandlinkbutton=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_undoview=OFF -DFEATURE_dockwidget=OFF
)

# write_pkgconfig PREFIX NAME VERSION CFLAGS LIBS: a pkg-config file for a library built here.
write_pkgconfig() {
  mkdir -p "$1/lib/pkgconfig"
  printf '%s\n' "prefix=$1" "Name: $2" "Description: $2 for Windows" "Version: $3" \
    "Cflags: -I\${prefix}/include $4" "Libs: -L\${prefix}/lib $5" >"$1/lib/pkgconfig/$2.pc"
}

# ISA-L's own makefile knows MinGW; only the inflate and the CRCs it needs are built.
build_isal() {
  local source=$1 prefix=$3
  shift 3
  nice -n 10 make -C "$source" -f Makefile.unx -j "$jobs" "$@" lib
  mkdir -p "$prefix/lib" "$prefix/include/isa-l"
  cp "$source/bin/isa-l.a" "$prefix/lib/libisal.a"
  cp "$source"/include/*.h "$prefix/include/isa-l/"
  write_pkgconfig "$prefix" libisal "${version%%-*}" "" -lisal
}
isal_options=(arch=mingw AS=nasm units=igzip)
# shellcheck disable=SC2034 # read through build_library's reference
isal_inputs=()

# libdeflate's own makefile knows MinGW; only its static library is built, linked into the program.
# Its archiver is named, as the makefile cannot derive it from the -posix compiler's name.
build_deflate() {
  local source=$1 prefix=$3
  shift 3
  nice -n 10 make -C "$source" -j "$jobs" "$@" libdeflatestatic.lib
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$source/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
  cp "$source/libdeflate.h" "$prefix/include/"
  write_pkgconfig "$prefix" libdeflate "${version%%-*}" "" -ldeflate
}
deflate_options=(CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar)
# shellcheck disable=SC2034 # read through build_library's reference
deflate_inputs=()

build_icu() {
  local source=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$root/cmake/windows/icu-common" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DICU_SOURCE="$source/source" "$@"
  nice -n 10 cmake --build "$build" -j "$jobs"
  cmake --install "$build"
  write_pkgconfig "$prefix" icu-uc "${version%%-*}" -DU_STATIC_IMPLEMENTATION -licuuc
}
# shellcheck disable=SC2034 # read through build_library's reference
icu_inputs=("$root/cmake/windows/icu-common/CMakeLists.txt")

((dry_run)) || ensure_sources qt6-base libisal libdeflate icu
prefixes=()
build_library qt qt6-base build_qt "${qt_options[@]}"
build_library isal libisal build_isal "${isal_options[@]}"
build_library deflate libdeflate build_deflate "${deflate_options[@]}"
build_library icu icu build_icu
(IFS=';'; echo "${prefixes[*]}")
