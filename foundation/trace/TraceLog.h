#pragma once
// The one global trace object: every trapped failure, warning and trace line of the library goes
// here. What becomes of the lines is the sink's business: tests record them and assert on them, the
// host prints them. Created on first use; without a sink the lines are dropped.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct TraceRecord {
    enum class Kind { Error, Warning, Trace };
    Kind RecordKind = Kind::Trace;
    // Error reports keep every argument ReportError was given, in its order.
    std::string Source;
    std::string Message;
    std::string HelpFile;
    int32_t HelpContext = 0;
    int32_t Number = 0;
    std::string Context;
    int32_t Level = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
    // Warnings and trace lines carry one line of text.
    std::string Text;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void Write(const TraceRecord& record) = 0;
    /// Whether the sink keeps trace lines; one that does not spares the library making their text.
    virtual bool KeepsTraces() const { return true; }
};

class TraceLog {
public:
    static TraceLog& Instance();

    void ReportError(const std::string& source, const std::string& message, const std::string& helpFile,
                     int32_t helpContext, int32_t number, const std::string& context, int32_t level = 48,
                     int32_t extra1 = 0, int32_t extra2 = 0);
    void LogWarning(const std::string& text);
    void Trace(std::string_view text);
    /// Whether a trace line would reach a sink that keeps it: a line whose text takes work to make
    /// is made only then.
    bool Tracing() const { return sink_ && sink_->KeepsTraces(); }

    /// Installs a sink (nothing drops the lines) and gives back the one it replaces.
    std::shared_ptr<TraceSink> SetSink(std::shared_ptr<TraceSink> sink);

private:
    void Write(const TraceRecord& record);
    std::shared_ptr<TraceSink> sink_;
};

/// Keeps every record in memory, for tests.
class RecordingTraceSink : public TraceSink {
public:
    void Write(const TraceRecord& record) override { records_.push_back(record); }
    const std::vector<TraceRecord>& Records() const { return records_; }
    std::vector<TraceRecord> Errors() const { return OfKind(TraceRecord::Kind::Error); }
    std::vector<TraceRecord> Warnings() const { return OfKind(TraceRecord::Kind::Warning); }
    std::vector<TraceRecord> Traces() const { return OfKind(TraceRecord::Kind::Trace); }
    void Clear() { records_.clear(); }

private:
    std::vector<TraceRecord> OfKind(TraceRecord::Kind kind) const;
    std::vector<TraceRecord> records_;
};

/// Writes one line per record to a stream, for the host program.
class PrintingTraceSink : public TraceSink {
public:
    explicit PrintingTraceSink(std::ostream& out) : out_(out) {}
    void Write(const TraceRecord& record) override;

private:
    std::ostream& out_;
};
