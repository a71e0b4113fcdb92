/*
 * Turns each report into a TraceRecord tagged with its kind and hands it to the one installed
 * sink, which stores or prints it before the reporting call returns. Errors and warnings go to any
 * sink, while trace lines first pass the Tracing test.
 */
#include "foundation/trace/TraceLog.h"

TraceLog& TraceLog::Instance() {
    static TraceLog log;
    return log;
}

void TraceLog::ReportError(const std::string& source, const std::string& message, const std::string& helpFile,
                           int32_t helpContext, int32_t number, const std::string& context, int32_t level,
                           int32_t extra1, int32_t extra2) {
    TraceRecord record;
    record.RecordKind = TraceRecord::Kind::Error;
    record.Source = source;
    record.Message = message;
    record.HelpFile = helpFile;
    record.HelpContext = helpContext;
    record.Number = number;
    record.Context = context;
    record.Level = level;
    record.Extra1 = extra1;
    record.Extra2 = extra2;
    Write(record);
}

void TraceLog::LogWarning(const std::string& text) {
    TraceRecord record;
    record.RecordKind = TraceRecord::Kind::Warning;
    record.Text = text;
    Write(record);
}

// Trace lines sit in the paths that switch things back on; a line the heap cannot hold is dropped
// rather than let those paths stop half way.
void TraceLog::Trace(std::string_view text) {
    // Tested before the record is built, so an unwanted line costs no copy of its text.
    if (!Tracing()) return;
    try {
        TraceRecord record;
        record.RecordKind = TraceRecord::Kind::Trace;
        // This copy and the sink's own storing can both run out of memory; other exceptions still
        // reach the caller.
        record.Text = text;
        Write(record);
    } catch (const std::bad_alloc&) {
    }
}

std::shared_ptr<TraceSink> TraceLog::SetSink(std::shared_ptr<TraceSink> sink) {
    // After the swap the parameter holds the previous sink, possibly null, which a caller can pass
    // back later to restore it.
    sink_.swap(sink);
    return sink;
}

void TraceLog::Write(const TraceRecord& record) {
    if (sink_) sink_->Write(record);
}

std::vector<TraceRecord> RecordingTraceSink::OfKind(TraceRecord::Kind kind) const {
    // Copies in recording order, so the result outlives a later Clear.
    std::vector<TraceRecord> result;
    for (const auto& record : records_)
        if (record.RecordKind == kind) result.push_back(record);
    return result;
}

void PrintingTraceSink::Write(const TraceRecord& record) {
    switch (record.RecordKind) {
    case TraceRecord::Kind::Error:
        // Number 13, context Load, source Lib and message Type mismatch print as "error 13 in Load
        // [Lib]: Type mismatch"; help, level and extra values are left out.
        out_ << "error " << record.Number << " in " << record.Context << " [" << record.Source
             << "]: " << record.Message << '\n';
        break;
    case TraceRecord::Kind::Warning:
        out_ << "warning: " << record.Text << '\n';
        break;
    case TraceRecord::Kind::Trace:
        out_ << "trace: " << record.Text << '\n';
        break;
    }
}
