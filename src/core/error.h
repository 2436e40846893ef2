#pragma once

#include <stdexcept>
#include <string>

namespace vantrel {

// An error whose message is shown to the user as it stands (the general error report).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The text of the general error report: the message, with a full stop appended when its last
// character sorts after the full stop.
inline std::string GeneralReportText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

}  // namespace vantrel
