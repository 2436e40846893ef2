#pragma once

#include <stdexcept>

namespace vantrel {

// An error whose message is shown to the user as it stands (the general error report).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vantrel
