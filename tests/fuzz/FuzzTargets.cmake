# The fuzz targets: a name (also its corpus folder), its source, the largest
# input worth trying and the seconds one input may take before it counts as
# a hang. A damaged dictionary may hold a suggestion walk until its step
# limit, which takes a few seconds under the sanitizers.
set(WRENLET_FUZZ_TARGETS
  dictionary     DictionaryFuzzer.cpp     8192  60
  profile_file   ProfileFileFuzzer.cpp    8192  10
  text_file      TextFileFuzzer.cpp       33000 10
  word_finder    WordFinderFuzzer.cpp     4096  10
  find_scan      FindScanFuzzer.cpp       4096  10
  filter_string  FilterStringFuzzer.cpp   1024  10
  date_format    DateTimeFormatFuzzer.cpp 1024  10
  recovery_copy  RecoveryCopyFuzzer.cpp   4096  10)
