/*
 * Starts the guest activity report program: the shared report runner receives its name, its help
 * text and the function that builds the report.
 */
#include "reportframe/ReportProgram.h"
#include "staytally/GuestActivityReport.h"

int main(int argc, char** argv) {
    static const ReportProgram program{
        "staytally",
        "\r\nGenerates report of all guest activity as a CSV file. If no arguments are given "
        "report defaults "
        "to "
        "console.\r\nTypically should be run as an automatted report via Windows Task Manager.\r\n",
        BuildGuestActivityReport};
    return REPORTFRAME::RunReportProgram(program, argc, argv);
}
