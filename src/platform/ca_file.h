#pragma once
#include <string>

#include "platform/result.h"

namespace tc {

/// Whether `file` can be the CA certificates that --ca-file trusts: a readable file that holds
/// at least one PEM certificate ("-----BEGIN CERTIFICATE-----", base64, "-----END
/// CERTIFICATE-----"). A file without one would be taken by the TLS library at the first
/// transfer and fail every transfer of the run; the failure says so at the start instead.
Status checkCaFile(const std::string& file);

}  // namespace tc
