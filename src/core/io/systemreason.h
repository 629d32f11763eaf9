#pragma once
#include <QString>

namespace qm::core {

// Why a file operation failed, in the user's words: the system's error number
// as a short Russian phrase. The system's own (English) text never reaches
// the user.
QString systemReason(int errorNumber);

} // namespace qm::core
