#pragma once
// The outside components in their least form: a field formatter and framework services that
// remember the session they were given, and a load-status object that answers a set value. Tests
// make any of them fail to appear or to start.

#include <memory>

#include "UserServiceInclude/IHXGenericServices.h"

class FieldFormatter : public IHXFieldFormatter {
public:
    void Initialise(const std::shared_ptr<IHXWorkspace>& session) override { session_ = session; }
    std::shared_ptr<IHXWorkspace> Session() const { return session_.lock(); }

private:
    std::weak_ptr<IHXWorkspace> session_;
};

class EFClientServices : public IHXEFClientServices {
public:
    explicit EFClientServices(bool failing) : failing_(failing) {}
    void Initialise(const std::shared_ptr<IHXWorkspace>& session) override;
    std::shared_ptr<IHXWorkspace> Session() const { return session_.lock(); }

private:
    bool failing_;
    std::weak_ptr<IHXWorkspace> session_;
};

class OutsideComponents : public IHXOutsideComponents {
public:
    /// What the load-status object answers (0 unless set).
    void SetLoadStatus(int32_t status) { loadStatus_ = status; }
    /// Whether the framework services can be made, and whether they start.
    void SetEFClientServicesMissing(bool missing) { efMissing_ = missing; }
    void SetEFClientServicesFailing(bool failing) { efFailing_ = failing; }

    std::shared_ptr<IHXFieldFormatter> CreateFieldFormatter() override;
    std::shared_ptr<IHXConfigurationLoadStatus> CreateConfigurationLoadStatus() override;
    std::shared_ptr<IHXEFClientServices> CreateEFClientServices() override;

private:
    int32_t loadStatus_ = 0;
    bool efMissing_ = false;
    bool efFailing_ = false;
};
