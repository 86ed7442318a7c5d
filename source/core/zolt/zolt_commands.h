// Header commands whose text code builds instead of taking an item value as it stands: the block at
// the "%" record, and the writers the record walker calls for particular items. Each returns the
// bytes written (0 when it writes nothing) or a negative code.
#pragma once

#include "core/zolt/zolt_writer.h"

#include <string>

// Items with writers of their own.
inline constexpr DDMID kZoltItemCopies = 12;
inline constexpr DDMID kZoltItemOneShotId = 329;
inline constexpr DDMID kZoltItemInsertPaper1 = 410;
inline constexpr DDMID kZoltItemInsertPaper2 = 411;
inline constexpr DDMID kZoltItemManualOrient1 = 412;
inline constexpr DDMID kZoltItemManualOrient2 = 438;
inline constexpr DDMID kZoltItemBoxNumber = 435;
inline constexpr DDMID kZoltItemSecureName = 1831;
inline constexpr DDMID kZoltItemInsertPositions = 1834;
inline constexpr DDMID kZoltItemLoginUser = 0x2001;
inline constexpr DDMID kZoltItemJobControlId = 8201;
inline constexpr DDMID kZoltItemDelayedPrint = 0x8010;
inline constexpr DDMID kZoltItemSecureNameAuto = 0x9026;

// The block at the "%" record: NLPP, HOAD, JOAU and CNAM by capability, each ended by LF.
INT local_WriteHardCodeCommand(ZoltWriter& w);
// Booklet sheets, or a blank placeholder while the count is unknown.
INT local_WriteCommandBKTP(ZoltWriter& w);
bool local_CheckConstBoxPrint(const ZoltWriter& w);

INT local_WriteCommandJOCO(ZoltWriter& w, const std::string& command);
INT local_WriteCommandInsertTrayPaper(ZoltWriter& w, const std::string& command, DDMID id);
INT local_WriteCommandManualOrientation(ZoltWriter& w, const std::string& command, DDMID id);
INT local_WriteStowelBoxNo(ZoltWriter& w, const std::string& command);
INT local_WriteCommandSecurityDocNameAuto(ZoltWriter& w, const std::string& command);
INT local_WriteCommandInsertPaperPos(ZoltWriter& w, const std::string& command);
INT local_WriteCommandLUNA(ZoltWriter& w, const std::string& command);
INT local_WriteCommandPRTM(ZoltWriter& w, const std::string& command);
INT local_WriteCommandJCID(ZoltWriter& w, const std::string& command);
INT local_WriteCommandJCIDDirect(ZoltWriter& w, const std::string& command);

// The user a job belongs to: the caller, or the spooler job's owner when the caller is the system
// account. Empty when neither is known.
std::u16string zoltJobUserName(const ZoltWriter& w);

// Unloads the job-owner string library when this header loaded it.
void local_FreeCorvaneLib(ZoltWriter& w);
