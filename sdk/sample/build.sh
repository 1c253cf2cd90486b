#!/bin/sh
# Builds the sample host with mingw-w64 from the unpacked package alone, into a folder of its own:
#   sh sdk/sample/build.sh OUT
# OUT gets sample_host.exe, its own libhostlib.dll (and import library), and copies of the plug-in,
# libafx.dll and the GCC runtime DLLs, so that the program finds every module in its folder. Never
# build into the package's folder: the sample's libhostlib.dll would replace the one ocohost.exe
# needs. CXX picks the compiler; it must be the toolchain that built the plug-in (i686 mingw-w64,
# posix threads), and -msse2 -mfpmath=sse keep prices in the same arithmetic as the plug-in's.
set -eu
out=${1:?usage: build.sh OUT}
here=$(cd "$(dirname "$0")" && pwd)
package=$(cd "$here/../.." && pwd)
cxx=${CXX:-i686-w64-mingw32-g++-posix}
mkdir -p "$out"
"$cxx" -std=c++17 -O2 -msse2 -mfpmath=sse -Wall -I"$package/sdk/include" -shared \
  -o "$out/libhostlib.dll" "$here/sample_hostlib.cpp" "$package/sdk/lib/libafx.dll.a" \
  -Wl,--export-all-symbols -Wl,--out-implib,"$out/libhostlib.dll.a"
"$cxx" -std=c++17 -O2 -msse2 -mfpmath=sse -Wall -I"$package/sdk/include" \
  -o "$out/sample_host.exe" "$here/sample_host.cpp" "$out/libhostlib.dll.a" \
  "$package/sdk/lib/libafx.dll.a" -luser32 -lgdi32
for dll in kaTradeRule_Tarsel_OCO.dll libafx.dll libgcc_s_dw2-1.dll libstdc++-6.dll \
  libwinpthread-1.dll; do
  cp "$package/$dll" "$out/"
done
