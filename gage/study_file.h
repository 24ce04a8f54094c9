// Study files: a study saved in the folder GAGE of the working directory and opened again,
// one file a study, named by the user, with the program's extension (GAGE\MIC001.GRF). The
// byte layout is in docs/gage-study-file.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gage/gage_program.h"
#include "gage/study.h"

namespace spc {

inline constexpr char kStudyFolder[] = "GAGE";
inline constexpr size_t kStudyNameWidth = 8;
inline constexpr size_t kStudyFileHeader = 128;
inline constexpr size_t kStudyFileValue = 9;

std::string EncodeStudyFile(const GageStudy& study);
// The study of the method a file holds, or nothing with the reason: not a study file, a
// version or study type of another program, counts the method does not take, or a length
// that is not the one its counts give. The name is not in the file: it is left empty.
std::optional<GageStudy> DecodeStudyFile(std::string_view bytes, Method method, std::string& error);

// One to eight letters, digits, "-" or "_".
bool ValidStudyName(std::string_view name);
// A name made of the gage id's first eight letters, digits, "-" and "_" (upper case).
std::string StudyNameFrom(std::string_view gage_id);
// GAGE\NAME.EXT
std::string StudyFilePath(const MethodRules& rules, std::string_view name);

// Writes the study under `name` (a new file put in place in one step); true when written.
bool WriteStudy(GageProgram& g, const std::string& name);
// Reads the study saved under `name` into g.study; false with the reason when it cannot.
bool LoadStudy(GageProgram& g, const std::string& name, std::string& reason);
// The names of the program's study files in GAGE, sorted.
std::vector<std::string> SavedStudyNames(GageProgram& g);

// The save screen: the name is asked (the study's own, or one from the gage id, to start
// with); true when the study was written.
bool SaveStudy(GageProgram& g);
// The list of saved studies; one picked by its number is opened. True when one was.
bool OpenStudy(GageProgram& g);

}  // namespace spc
