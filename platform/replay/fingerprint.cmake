# Writes OUT, a source that defines RulesFingerprint(): the first 16 hex digits of a SHA-256 over
# the names and the normalised text (normalise.cmake: comments and formatting do not count) of
# the sources that decide the game (ROOT, FILES as a |-separated list), and RulesFingerprintFiles(),
# their names. A replay carries the fingerprint, so a recording is never played by rules that
# differ from the ones that made it.
include(${CMAKE_CURRENT_LIST_DIR}/normalise.cmake)
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(all "")
set(names "")
foreach(f IN LISTS files)
  file(READ "${ROOT}/${f}" text)
  drownlight_normalise("${text}" normalised)
  string(SHA256 digest "${normalised}")
  string(APPEND all "${f} ${digest}\n")
  string(APPEND names "        \"${f}\",\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 16 short)
file(WRITE "${OUT}.new"
     "// Generated from the rules' sources by platform/replay/fingerprint.cmake.\n"
     "#include \"platform/replay/replay_file.hpp\"\n\n"
     "std::uint64_t drownlight::replay::RulesFingerprint() {\n"
     "    return 0x${short}ULL;\n"
     "}\n\n"
     "const std::vector<std::string>& drownlight::replay::RulesFingerprintFiles() {\n"
     "    static const std::vector<std::string> files = {\n${names}    };\n"
     "    return files;\n"
     "}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
