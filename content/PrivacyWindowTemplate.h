#pragma once

namespace Content {

// The consent screen of the first start, registered at "Templates/UI/Windows/PrivacyPolicyWindow".
void RegisterPrivacyWindow();

} // namespace Content
