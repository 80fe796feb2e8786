# Recording speed: whole report pages and text-heavy pages.
if(TARGET sample_report)
    qrv_add_benchmark(recorder_bench recorder/recorder_bench.cpp LIBS sample_report)
endif()
