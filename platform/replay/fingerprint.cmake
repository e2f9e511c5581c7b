# Writes OUT, a source that defines RulesFingerprint(): the first 16 hex digits of a SHA-256 over
# the names and contents of the rules' sources (ROOT, FILES as a |-separated list). A replay
# carries it, so a recording is never played by rules that differ from the ones that made it.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(all "")
foreach(f IN LISTS files)
  file(SHA256 "${ROOT}/${f}" digest)
  string(APPEND all "${f} ${digest}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 16 short)
file(WRITE "${OUT}.new"
     "// Generated from the rules' sources by platform/replay/fingerprint.cmake.\n"
     "#include \"platform/replay/replay_file.hpp\"\n\n"
     "std::uint64_t drownlight::replay::RulesFingerprint() {\n"
     "    return 0x${short}ULL;\n"
     "}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
