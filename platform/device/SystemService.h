#pragma once

namespace Platform {

// A service of the phone's operating system, found by name through Activity::GetSystemService.
class SystemService {
public:
    virtual ~SystemService() = default;
};

} // namespace Platform
